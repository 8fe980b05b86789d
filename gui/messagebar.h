// The message bar above the pages: what a command did or why it failed, in
// words the user reads at leisure (file names whole, wrapped when long),
// with an "Open folder" action when the command wrote files, and a button
// that closes it. The status bar keeps the short state.
#ifndef TAVIX_GUI_MESSAGEBAR_H_
#define TAVIX_GUI_MESSAGEBAR_H_

#include <QFrame>
#include <QString>

class QLabel;
class QPushButton;
class QToolButton;

class TMessageBar final : public QFrame {
  Q_OBJECT

 public:
  enum class Kind { kInformation, kPositive, kWarning, kError };

  explicit TMessageBar(QWidget* parent = nullptr);

  // Shows text (plain text) in the colours of kind, replacing what was
  // shown; folder, when not empty, is offered by "Open folder".
  void showmessage(Kind kind, const QString& text, const QString& folder = QString());
  // The text shown, empty when the bar is closed.
  [[nodiscard]] QString text() const;
  [[nodiscard]] Kind kind() const { return kind_; }
  // The folder "Open folder" opens; empty when it is not offered.
  [[nodiscard]] QString folder() const { return folder_; }

 public slots:
  void CloseClick();
  void OpenFolderClick();

 protected:
  // The colours follow a change of the palette or the style.
  void changeEvent(QEvent* event) override;

 private:
  void paintcolours();

  Kind kind_ = Kind::kInformation;
  QString folder_;
  QLabel* MessageIcon;
  QLabel* MessageText;
  QPushButton* OpenFolder;
  QToolButton* CloseMessage;
};

#endif  // TAVIX_GUI_MESSAGEBAR_H_
