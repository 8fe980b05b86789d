// Marked copies (.mrk) of the input texts.
#ifndef TAVIX_MARKING_MARKTEXTS_H_
#define TAVIX_MARKING_MARKTEXTS_H_

#include <string>
#include <vector>

#include "base/progresslog.h"
#include "base/runsettings.h"
#include "scan/chartable.h"
#include "store/nodestore.h"

namespace tavix {

// Marks every text of files against the word trees of store: writes its
// marked copy markedname(text) (a header naming lists 1..numlists, then every
// line with the list code of each word before it: none for list 1, {!} for a
// word in no list, {n} otherwise), words cut by chartable and the Ignore '<>'
// box as the scan cut them. Logs "Marking file: " and "    as " lines. A
// text named like its own copy, or whose copy's name is a symbolic link or
// no regular file, is logged under "ERROR" and not marked; an
// existing copy is replaced only with the Overwrite box on or when the
// question "File ... exists. Overwrite?" is answered OK. Throws FileError.
void marktexts(ProgressLog& log, NodeStore& store, const CharTable& chartable,
               const RunSettings& settings, const std::vector<std::string>& files);

}  // namespace tavix

#endif  // TAVIX_MARKING_MARKTEXTS_H_
