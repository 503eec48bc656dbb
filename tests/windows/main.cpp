// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

// Widget tests need one QApplication for the whole run; they run offscreen
// unless a platform is forced from outside.
int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The windows in Japanese, whatever the machine's locale; a test of the
  // English layout switches.
  qputenv("LANGUAGE", "ja");
  // The options a test sets go to a scratch settings file, never the player's.
  QTemporaryDir config;
  qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
