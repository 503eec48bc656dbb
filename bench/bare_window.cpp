// SPDX-License-Identifier: MIT
// The yardstick of the game's start-up: a bare Qt main window with the
// game's title, menus and client size, and nothing else.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QWidget>

#include "design/Form1Design.h"
#include "shared/Texts.h"

int main(int argc, char** argv) {
  using namespace veltrix;
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle(QString::fromUtf8(Text(design::kCaption)));
  for (const design::MenuDesign& menu : design::kMenus) {
    QMenu* m = window.menuBar()->addMenu(QString::fromUtf8(Text(menu.caption)));
    for (int i = 0; i < menu.itemCount; ++i) {
      if (menu.items[i].caption.some) {
        m->addAction(QString::fromUtf8(menu.items[i].caption.Read()));
      } else {
        m->addSeparator();
      }
    }
  }
  auto* client = new QWidget;
  client->setFixedSize(design::kClientArea.width / 15, design::kClientArea.height / 15);
  window.setCentralWidget(client);
  window.show();
  return app.exec();
}
