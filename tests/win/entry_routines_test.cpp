// The entry routines behind the exports on a real viewer: only command 2 reaches it.
#include <gtest/gtest.h>

#include "plugin/EntryRoutines.h"
#include "tests/win/support/viewer_TestViewer.h"
#include "viewer/win/Viewer.h"

namespace quorin {
namespace {

TEST(EntryRoutines, OnlyCommandTwoHandsTheShowFlagsToTheViewer) {
  test::ProgramIni ini("dark-theme=2\r\n");  // follow the host
  test::TestViewer viewer("<list><row a=\"1\"/><row a=\"2\"/></list>");
  ASSERT_NE(viewer.get(), nullptr);
  ASSERT_FALSE(viewer->FDarkActive);
  for (int command : {0, 1, 3, 4}) {
    SCOPED_TRACE(command);
    EXPECT_EQ(SendViewerCommand(viewer.Window(), command, 0x80), 0);
    EXPECT_FALSE(viewer->FDarkActive);
  }
  EXPECT_EQ(SendViewerCommand(viewer.Window(), 2, 0x80), 0);
  EXPECT_TRUE(viewer->FDarkActive);
  EXPECT_EQ(SendViewerCommand(viewer.Window(), 2, 0), 0);
  EXPECT_FALSE(viewer->FDarkActive);
}

}  // namespace
}  // namespace quorin
