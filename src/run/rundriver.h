// The run driver: program start, the Process Files command and its steps.
#ifndef TAVIX_RUN_RUNDRIVER_H_
#define TAVIX_RUN_RUNDRIVER_H_

#include <string>

#include "run/runstate.h"

namespace tavix {

// progdir := current directory + "/"; numlists := 3.
void programstart(RunState& rs);

// The whole run over the ListFiles lines; empties reports first (see
// RunState::collectresults). It first takes the lock of progdir
// (folderlock.h; a busy folder is a FileError unless the screen waits),
// finishes any rewrite of lists a command there left cut short
// (filecommit.h), refuses the inputs that are files of the program
// (checkownfiles) and removes the scratch files a killed run left; it holds
// the lock to its end. A FileError ends the run: the
// results file is closed (resultsopen false), the scratch files closed and
// deleted, the pages released; then the error is rethrown for the front end.
// The run reports its progress to rs.control (each file as it is taken, then
// the results of the file or the run) and checks rs.control.cancel before
// each file, every 1000 lines of a file, between the steps of finishrun and
// in the sort. Once it is set, the run logs "Run cancelled" under "ERROR"
// (into the results file too while that is open), ends as after a file error
// and throws RunCancelled. A step under way is never cut: a list update
// completes, and the lists stay as they were when the update had not begun.
// The fatal node error is logged under "ERROR" (no blank line), the results
// file closed (keeping what was written), and NodeFatalError rethrown;
// tree.dvp and the pages are left as they are.
// The file list is checked (checkfiles) before the lists (initrun). A results
// file that is there already is replaced only when the new one is written:
// until then the new one has a temporary name beside it (resultstemp), and a
// cancel drops it, logging that nothing was written; a run stopped by an error
// gives it the results file's name with what was written.
void Process_filesClick(RunState& rs);

// Prepares a run (in batch mode: each file's run): copies the option boxes
// into rs.settings, checks that every list in use is a file it can read
// (offering to fix the name of a missing one, see fixlistname), creates the
// scratch files, resets the store, clears the counters and loads the
// character classes. A missing list, or one that is a folder, a device or
// unreadable, is logged under "ERROR" and kept in listproblems (for a front
// end that names them all in one box), and cannotrun is set; nothing is
// created then.
void initrun(RunState& rs);
// Closes and deletes the scratch files. A failure is passed over: what is
// left goes with the next command in the folder (removestalescratch).
void cleanuprun(RunState& rs);
// Before initrun: removes every listed file that is the lock, the journal or
// a scratch file of the folder (under whatever name), logging each under
// "ERROR" (name + " same as " + what); a scratch file also sets cannotrun,
// since the run would make its own in its place.
void checkownfiles(RunState& rs);
// Removes every listed file that does not exist or is the results file,
// under whatever name (the same device and inode), logging each, in batch
// mode also any that is the results file of another (and that other, whose
// results would overwrite it); sets
// cannotrun, with a message box and a log line, when none is left or more
// than 64 are listed without batch mode.
void checkfiles(RunState& rs);
// The next file of the list into name (filecount counts it); false at the
// end of the list or at an empty line.
bool nextfile(RunState& rs, std::string& name);
// Opens the results file unless it is open (in batch mode named after the
// current file): under a temporary name beside it when a regular file of
// that name is there (resultstemp); false, with cannotrun set, when no name
// is chosen.
bool openresults(RunState& rs);

// For a list file stem + ".txt" missing from dir (dir empty or ending with
// "/"): when dir holds an entry stem + "." + anything (letter case aside; the
// first in byte order) that is a file it can read, asks whether to rename it to stem + ".txt" and does
// so on OK. Returns true when the list is still missing (no candidate,
// Cancel, or a failed rename, which logs "Couldn't Rename " + name +
// "cannot run" under "ERROR").
bool fixlistname(RunState& rs, const std::string& dir, const std::string& stem);

}  // namespace tavix

#endif  // TAVIX_RUN_RUNDRIVER_H_
