// SPDX-License-Identifier: MIT
// Writes the hicolor icons of the desktop entry from the pixel art, each
// size a whole multiple of a drawn size and scaled by nearest neighbour, so
// the launcher shows the same crisp turtle as the window.
//
//   veltrix-icons OUTDIR NAME ART16 ART32
//
// makes OUTDIR/<N>x<N>/apps/NAME.png for N = 16, 32, 48, 64, 128 and 256.
#include <QDir>
#include <QImage>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: veltrix-icons OUTDIR NAME ART16 ART32\n");
    return 2;
  }
  const QString outDir = QString::fromLocal8Bit(argv[1]);
  const QString name = QString::fromLocal8Bit(argv[2]);
  const QImage art16(QString::fromLocal8Bit(argv[3]));
  const QImage art32(QString::fromLocal8Bit(argv[4]));
  if (art16.size() != QSize(16, 16) || art32.size() != QSize(32, 32)) {
    std::fprintf(stderr, "veltrix-icons: the art must be 16 x 16 and 32 x 32 pixels\n");
    return 1;
  }
  struct Size {
    int pixels;
    const QImage& art;
  };
  // 48 is no multiple of 32: it is the 16-pixel turtle times three.
  for (const Size& size : {Size{16, art16}, Size{32, art32}, Size{48, art16}, Size{64, art32},
                           Size{128, art32}, Size{256, art32}}) {
    const QString dir = QStringLiteral("%1/%2x%2/apps").arg(outDir).arg(size.pixels);
    const QString file = QStringLiteral("%1/%2.png").arg(dir, name);
    const QImage image = size.art.convertToFormat(QImage::Format_RGB32)
                             .scaled(size.pixels, size.pixels, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (!QDir().mkpath(dir) || !image.save(file, "PNG")) {
      std::fprintf(stderr, "veltrix-icons: cannot write %s\n", qPrintable(file));
      return 1;
    }
  }
  return 0;
}
