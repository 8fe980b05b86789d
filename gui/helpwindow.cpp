#include "helpwindow.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

THelpWindow::THelpWindow(QWidget* parent)
    : QDialog(parent), notice_(new QLabel(this)), browser_(new QTextBrowser(this)) {
  setObjectName(QStringLiteral("HelpWindow"));
  setWindowTitle(tr("Tavix Help"));
  browser_->setObjectName(QStringLiteral("HelpText"));
  browser_->setOpenExternalLinks(true);
  notice_->setObjectName(QStringLiteral("HelpNotice"));
  notice_->setWordWrap(true);
  notice_->hide();

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(notice_);
  layout->addWidget(browser_);
  layout->addWidget(buttons);
  resize(560, 480);
}

QString THelpWindow::findhelpfile(const QString& helpfile) {
  return findhelpfile(helpfile, QCoreApplication::applicationDirPath());
}

QString THelpWindow::findhelpfile(const QString& helpfile, const QString& programdir) {
  const QDir folders[] = {QDir::current(), QDir(programdir),
                          QDir(QDir(programdir).filePath(QStringLiteral(TAVIX_DATA_RELDIR)))};
  for (const QDir& folder : folders) {
    const QFileInfo file(folder, helpfile);
    if (file.isFile()) return QDir::cleanPath(file.absoluteFilePath());
  }
  // The program's own help is the user guide, installed as HTML with the
  // documentation (and put at the same place in the build tree).
  if (helpfile == QLatin1String("tavix.hlp")) {
    const QFileInfo guide(QDir(programdir).filePath(QStringLiteral(TAVIX_GUIDE_RELPATH)));
    if (guide.isFile()) return QDir::cleanPath(guide.absoluteFilePath());
  }
  return {};
}

void THelpWindow::showtopic(const QString& helpfile, const QString& topic) {
  notice_->clear();
  notice_->hide();
  const QString path = findhelpfile(helpfile);
  if (path.isEmpty()) {
    browser_->setSource(QUrl());
    browser_->setHtml(tr("<h3>Help is not available</h3><p>The help file <b>%1</b> was not "
                         "found in the work folder, beside the program or in its data "
                         "folder.</p>")
                          .arg(helpfile.toHtmlEscaped()));
    return;
  }
  // The file keeps the name of the old help format but holds HTML.
  const QUrl url = QUrl::fromLocalFile(path);
  if (browser_->source() == url) {
    browser_->reload();  // the file may have changed since
  } else {
    browser_->setSource(url, QTextDocument::HtmlResource);
  }
  if (browser_->document()->isEmpty()) {
    browser_->setSource(QUrl());
    browser_->setHtml(tr("<h3>Help is not available</h3><p>The help file <b>%1</b> could not "
                         "be read.</p>")
                          .arg(path.toHtmlEscaped()));
    return;
  }
  if (!hasanchor(topic)) {
    notice_->setText(tr("The help file has no topic %1; its start is shown.").arg(topic));
    notice_->show();
    return;
  }
  browser_->scrollToAnchor(topic);
}

bool THelpWindow::hasanchor(const QString& name) const {
  for (QTextBlock block = browser_->document()->begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      if (it.fragment().charFormat().anchorNames().contains(name)) return true;
    }
  }
  return false;
}

QString THelpWindow::shownfile() const {
  const QUrl url = browser_->source();
  return url.isLocalFile() ? url.toLocalFile() : QString();
}

QString THelpWindow::shownplaintext() const { return browser_->toPlainText(); }

QString THelpWindow::notice() const { return notice_->text(); }
