#pragma once
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <string>

#include "ModalHelper.h"

namespace veltrix::testing {

// VELTRIX_SHOTS=dir keeps screenshots of the steps there, to be looked at.
inline void SaveShot(const QPixmap& shot, const char* name) {
  const QString dir = qEnvironmentVariable("VELTRIX_SHOTS");
  if (dir.isEmpty()) return;
  QDir().mkpath(dir);
  EXPECT_TRUE(shot.save(QDir(dir).filePath(QString::fromLatin1(name) + ".png"))) << name;
}

inline QByteArray ReadAll(const QString& path) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
  return file.readAll();
}

// Copies of the shipped library, so that a test never writes into data/.
inline bool CopyShippedLibrary(const QTemporaryDir& dir) {
  for (const char* name : {"MENsample.txt", "BESTsample.txt", "DATAsample.txt"}) {
    if (!QFile::copy(QStringLiteral(VELTRIX_DATA_DIR) + name, dir.filePath(name))) {
      ADD_FAILURE() << "cannot copy " << name;
      return false;
    }
  }
  return true;
}

// Runs open, which must open a modal window, and hands that window to
// answer, which must close it. Fails, and closes it, when it stays open.
inline void AnswerModal(const std::function<void()>& open, const std::function<void(QWidget*)>& answer,
                        const std::string& what) {
  bool answered = false;
  OnNextModal([&](QWidget* modal) {
    answered = true;
    answer(modal);
    if (modal->isVisible()) {
      ADD_FAILURE() << what << ": the window stayed open";
      modal->close();
    }
  });
  open();
  EXPECT_TRUE(answered) << what << " opened no window";
}

}  // namespace veltrix::testing
