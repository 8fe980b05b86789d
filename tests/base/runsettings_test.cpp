/*
 * Checks that a default RunSettings matches the window's starting check boxes, that copyboxes
 * moves each box into its own field only, and when baselistson reports that lists are read.
 */
#include "base/runsettings.h"

#include <gtest/gtest.h>

#include "support/fakescreen.h"

namespace tavix {
namespace {

// Pairs a window box with the RunSettings bool it fills, through a pointer to member, and keeps a
// name for failure messages.
struct BoxField {
  Box box;
  bool RunSettings::*field;
  const char* name;
};

// Both box tests walk this table, so a box is checked only once it has a row here.
const BoxField kBoxes[] = {
    {Box::Basewrd1_on, &RunSettings::Basewrd1_on, "Basewrd1_on"},
    {Box::Basewrd2_on, &RunSettings::Basewrd2_on, "Basewrd2_on"},
    {Box::Basewrd3_on, &RunSettings::Basewrd3_on, "Basewrd3_on"},
    {Box::Forms, &RunSettings::Forms, "Forms"},
    {Box::Writenumbers, &RunSettings::Writenumbers, "Writenumbers"},
    {Box::others, &RunSettings::others, "others"},
    {Box::sortbyalpha, &RunSettings::sortbyalpha, "sortbyalpha"},
    {Box::sortbyfreq, &RunSettings::sortbyfreq, "sortbyfreq"},
    {Box::sortbyrange, &RunSettings::sortbyrange, "sortbyrange"},
    {Box::BatchFiles, &RunSettings::BatchFiles, "BatchFiles"},
    {Box::UseStopList, &RunSettings::UseStopList, "UseStopList"},
    {Box::Udate_Basewords, &RunSettings::Udate_Basewords, "Udate_Basewords"},
    {Box::Zero_base, &RunSettings::Zero_base, "Zero_base"},
    {Box::Mark_Texts, &RunSettings::Mark_Texts, "Mark_Texts"},
    {Box::Overwrite, &RunSettings::Overwrite, "Overwrite"},
    {Box::Ignore_Angle, &RunSettings::Ignore_Angle, "Ignore_Angle"},
};

TEST(RunSettings, StartAsTheWindowsBoxesDo) {
  const FakeScreen screen;  // the window's start states
  const RunSettings settings;
  // Each default field must equal the box's start state in a fresh FakeScreen.
  for (const BoxField& b : kBoxes) EXPECT_EQ(settings.*b.field, screen.checked(b.box)) << b.name;
  EXPECT_EQ(settings.numlists, 3);
  EXPECT_TRUE(settings.baselistson());
}

TEST(RunSettings, CopyboxesTakesEachBoxIntoItsOwnField) {
  // Flipping one box at a time exposes a box copied into the wrong field, because that field would
  // then differ from its own box.
  for (const BoxField& flipped : kBoxes) {
    SCOPED_TRACE(flipped.name);
    FakeScreen screen;
    screen.setbox(flipped.box, !screen.checked(flipped.box));
    RunSettings settings;
    // progdir and numlists are set to values that copyboxes must leave as they are.
    settings.progdir = "/lists/";
    settings.numlists = 7;
    copyboxes(screen, settings);
    for (const BoxField& b : kBoxes) EXPECT_EQ(settings.*b.field, screen.checked(b.box)) << b.name;
    EXPECT_EQ(settings.progdir, "/lists/");
    EXPECT_EQ(settings.numlists, 7);
  }
}

// Basewrd3_on alone keeps baselistson true; clearing all three makes it false.
TEST(RunSettings, AnyOfTheFirstThreeListsMeansListsAreRead) {
  RunSettings settings;
  settings.Basewrd1_on = settings.Basewrd2_on = false;
  EXPECT_TRUE(settings.baselistson());
  settings.Basewrd3_on = false;
  EXPECT_FALSE(settings.baselistson());
}

}  // namespace
}  // namespace tavix
