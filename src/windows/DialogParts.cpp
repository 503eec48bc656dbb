#include "DialogParts.h"

#include <QIcon>
#include <QPixmap>

#include "Fonts.h"
#include "Pictures.h"
#include "Units.h"

namespace veltrix {

void SetUpDialog(QDialog& dialog, const QString& caption, int widthTwips, int heightTwips,
                 const QColor& background) {
  dialog.setWindowTitle(caption);
  dialog.setWindowIcon(QIcon(QPixmap::fromImage(IconImage())));
  dialog.setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  dialog.setFixedSize(Px(widthTwips), Px(heightTwips));
  if (background.isValid()) {
    dialog.setAutoFillBackground(true);
    QPalette palette = dialog.palette();
    palette.setColor(QPalette::Window, background);
    dialog.setPalette(palette);
  }
}

QPushButton* MakeOkButton(QDialog& dialog, const QRect& place) {
  auto* button = new QPushButton(QStringLiteral("OK"), &dialog);
  button->setObjectName(QStringLiteral("Command1"));
  button->setGeometry(place);
  button->setFont(GameFont(14.25));
  button->setDefault(true);
  return button;
}

}  // namespace veltrix
