#include <QApplication>

#include "Form1.h"
#include "FileSystem.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  veltrix::Form1 form(veltrix::MyPath());
  form.show();
  return app.exec();
}
