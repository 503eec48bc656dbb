// SPDX-License-Identifier: MIT
#pragma once
#include <QApplication>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace veltrix::testing {

// Runs `answer` on the next modal window that opens (message box or
// dialog), polling until one is there. Use before the call that opens it.
inline void OnNextModal(std::function<void(QWidget*)> answer) {
  auto* timer = new QTimer;
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [timer, answer] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    answer(modal);
  });
  timer->start();
}

}  // namespace veltrix::testing
