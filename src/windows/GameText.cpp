// SPDX-License-Identifier: MIT
#include "windows/GameText.h"

#include "windows/Frame.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFontInfo>
#include <QGlyphRun>
#include <QImage>
#include <QInputMethodEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QRawFont>
#include <QScrollBar>
#include <QStyleOptionFrame>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <functional>

#include "design/TextFit.h"
#include "windows/Fonts.h"

namespace veltrix {

qreal PixelScale(const QPainter& painter) {
  return std::sqrt(std::abs(painter.deviceTransform().determinant()));
}

namespace {

// The outlines of run's glyphs, moved by offset. They come from the font
// engine that draws the run, synthetic bold and slant included.
void AddGlyphs(QPainterPath& path, const QGlyphRun& run, QPointF offset) {
  const QRawFont font = run.rawFont();
  const QList<quint32> glyphs = run.glyphIndexes();
  const QList<QPointF> positions = run.positions();
  for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i)
    path.addPath(font.pathForGlyph(glyphs[i]).translated(positions[i] + offset));
}

// The device pixels that draw inks when painter draws through place: drawn
// once into a scratch image under the same device transform, so that
// hinting, antialiasing and the glyph cache come out as on the screen.
// near: where the ink lies, give or take a pixel.
QRect InkPixels(const QPainter& painter, const QTransform& place, const QRectF& near,
                const std::function<void(QPainter&)>& draw) {
  const QTransform device = place * painter.deviceTransform();
  const QRect area = device.mapRect(near.adjusted(-4, -4, 4, 4)).toAlignedRect();
  if (area.isEmpty()) return {};
  QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter scratch(&image);
  scratch.setTransform(device * QTransform::fromTranslate(-area.left(), -area.top()));
  scratch.setFont(painter.font());
  scratch.setPen(Qt::black);
  draw(scratch);
  scratch.end();
  QRect ink;
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      if (qAlpha(line[x])) ink |= QRect(x, y, 1, 1);
    }
  }
  return ink.translated(area.topLeft());
}

// Where text drawn by draw at rect goes: moved by whole device pixels so
// that its ink lies inside rect, a logical pixel clear of the edges where
// there is room and always in a visible box; made just small enough, about
// the middle of its ink, where it does not fit: the font's ideographs fill
// more of their line than the design's font, and some boxes of the design
// are lower than the line.
QTransform InkPlacement(const QPainter& painter, const QRect& rect, const QRectF& outline, bool visibleBox,
                        const std::function<void(QPainter&)>& draw) {
  QTransform place;
  if (outline.isEmpty()) return place;
  const qreal scale = PixelScale(painter);
  // The whole device pixels inside rect: at a scale such as 1.5 its edges
  // can fall inside a pixel.
  const QRectF inside = painter.deviceTransform().mapRect(QRectF(rect));
  const QRect room(
      QPoint(static_cast<int>(std::ceil(inside.left())), static_cast<int>(std::ceil(inside.top()))),
      QPoint(static_cast<int>(std::floor(inside.right())) - 1,
             static_cast<int>(std::floor(inside.bottom())) - 1));
  const int margin = static_cast<int>(std::lround(scale));
  const int kept = visibleBox ? margin : 0;
  const int roomWidth = room.width() - 2 * kept;
  const int roomHeight = room.height() - 2 * kept;

  // A text whose outlines are larger than its box is made smaller by one
  // factor worked out in logical pixels, a pixel short of the box for the
  // antialiased edge, so that it keeps its size against the window at every
  // scale (the device pixels of a scale alone would shrink it more at 1.5
  // and 2 than at 1, where hinting squeezes it). The device pixels then
  // settle the last pixel.
  const qreal fit =
      design::InkFitFactor(outline.width(), outline.height(), rect.width(), rect.height(), visibleBox);
  const QPointF middle = outline.center();
  const auto about = [&middle](qreal factor) {
    return QTransform::fromTranslate(-middle.x(), -middle.y()) * QTransform::fromScale(factor, factor) *
           QTransform::fromTranslate(middle.x(), middle.y());
  };
  if (fit < 1.0) place = about(fit);
  const QRect full = InkPixels(painter, place, outline, draw);
  QRect ink = full;
  // The antialiased edge need not shrink with the glyphs: each try aims a
  // pixel smaller and renders again.
  for (int tries = 0; tries < 4 && !ink.isEmpty() && (ink.width() > roomWidth || ink.height() > roomHeight);
       ++tries) {
    place = about(fit * std::min({1.0, (roomWidth - tries) / qreal(full.width()),
                                  (roomHeight - tries) / qreal(full.height())}));
    ink = InkPixels(painter, place, outline, draw);
  }
  if (ink.isEmpty()) return place;
  const int dx = design::InkShift(ink.left(), ink.right() + 1, room.left(), room.right() + 1, margin);
  const int dy = design::InkShift(ink.top(), ink.bottom() + 1, room.top(), room.bottom() + 1, margin);
  // The shift in device pixels, in the painter's logical units.
  const QTransform toLogical = painter.deviceTransform().inverted();
  const QPointF moved = toLogical.map(QPointF(dx, dy)) - toLogical.map(QPointF(0, 0));
  return place * QTransform::fromTranslate(moved.x(), moved.y());
}

}  // namespace

bool DrawsTextAsOutlines(const QFont& font, qreal scale) {
  return scale > 1.0 && font.weight() >= QFont::Bold && !HasBoldFace(QFontInfo(font).family());
}

void DrawGameText(QPainter& painter, const QRect& rect, int flags, const QString& text, bool visibleBox) {
  if (text.isEmpty()) return;
  // The lines as QPainter::drawText sets them: each line as high as the
  // font's, the block aligned in rect.
  QString lines = text;
  lines.replace(QLatin1Char('\n'), QChar::LineSeparator);
  QTextLayout layout(lines, painter.font(), painter.device());
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  layout.setTextOption(option);
  layout.beginLayout();
  qreal height = 0;
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(1e5);
    line.setPosition(QPointF(0, height));
    height += line.height();
  }
  layout.endLayout();

  QPainterPath ink;
  for (int i = 0; i < layout.lineCount(); ++i) {
    const QTextLine line = layout.lineAt(i);
    qreal x = rect.left();
    if (flags & Qt::AlignRight)
      x += rect.width() - line.naturalTextWidth();
    else if (flags & Qt::AlignHCenter)
      x += (rect.width() - line.naturalTextWidth()) / 2;
    qreal y = rect.top();
    if (flags & Qt::AlignBottom)
      y += rect.height() - height;
    else if (flags & Qt::AlignVCenter)
      y += (rect.height() - height) / 2;
    for (const QGlyphRun& run : line.glyphRuns()) AddGlyphs(ink, run, QPointF(x, y));
  }

  const bool outlines = DrawsTextAsOutlines(painter.font(), PixelScale(painter));
  const auto draw = [&](QPainter& target) {
    if (outlines) {
      target.setRenderHint(QPainter::Antialiasing);
      target.fillPath(ink, target.pen().brush());
    } else {
      target.drawText(QRectF(rect), flags, text);
    }
  };
  const QTransform place = InkPlacement(painter, rect, ink.boundingRect(), visibleBox, draw);
  painter.save();
  painter.setTransform(place, true);
  draw(painter);
  painter.restore();
}

GameStyle::GameStyle(const QString& baseKey) : QProxyStyle(baseKey) {}

GameStyle* GameStyle::Instance() {
  static QPointer<GameStyle> style;
  if (!style) {
    style = new GameStyle(QApplication::style()->name());
    style->setParent(qApp);
  }
  return style;
}

void GameStyle::drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette,
                             bool enabled, const QString& text, QPalette::ColorRole textRole) const {
  // Mnemonics and the disabled look stay with the base style; the game's
  // windows use neither.
  const bool mnemonic =
      (flags & (Qt::TextShowMnemonic | Qt::TextHideMnemonic)) && text.contains(QLatin1Char('&'));
  if (!enabled || mnemonic || text.isEmpty()) {
    QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, textRole);
    return;
  }
  painter->save();
  if (textRole != QPalette::NoRole) painter->setPen(QPen(palette.brush(textRole), painter->pen().widthF()));
  // A label that fills its ground shows its box: its text keeps clear of it.
  const auto* widget = dynamic_cast<const QWidget*>(painter->device());
  DrawGameText(*painter, rect, flags, text, widget && widget->autoFillBackground());
  painter->restore();
}

void GameStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                            const QWidget* widget) const {
  QProxyStyle::drawControl(element, option, painter, widget);
  if (element == CE_PushButton && (option->state & State_HasFocus) &&
      (option->state & State_KeyboardFocusChange))
    DrawSingleLineFrame(*painter, option->rect.adjusted(3, 3, -3, -3));
}

int GameStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                         QStyleHintReturn* returnData) const {
  if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return 0;
  return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void UseGameStyle(QWidget* root) {
  GameStyle* style = GameStyle::Instance();
  root->setStyle(style);
  for (QWidget* widget : root->findChildren<QWidget*>()) widget->setStyle(style);
}

namespace {

// The outlines of every line of the document, where it lays them out.
QPainterPath DocumentInk(QTextDocument& document) {
  QPainterPath ink;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    document.documentLayout()->blockBoundingRect(block);  // lays the block out
    // Line by line: the layout's own glyphRuns() comes back empty in Qt 6.4.
    const QTextLayout* layout = block.layout();
    for (int i = 0; i < layout->lineCount(); ++i) {
      for (const QGlyphRun& run : layout->lineAt(i).glyphRuns()) AddGlyphs(ink, run, layout->position());
    }
  }
  return ink;
}

}  // namespace

void GameTextBox::KeepInkInside() {
  // Two pixels: one to keep clear, one for hinting and the antialiased edge.
  const QRectF ink = DocumentInk(*document()).boundingRect();
  if (ink.isEmpty()) return;
  QTextFrameFormat format = document()->rootFrame()->frameFormat();
  format.setTopMargin(format.topMargin() + std::max(0.0, std::ceil(2 - ink.top())));
  format.setLeftMargin(format.leftMargin() + std::max(0.0, std::ceil(2 - ink.left())));
  document()->rootFrame()->setFrameFormat(format);
}

void GameTextBox::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  if (!DrawsTextAsOutlines(font(), PixelScale(painter))) {
    painter.end();
    QTextEdit::paintEvent(event);
    return;
  }
  // The document draws the selection and its text in no colour; the text
  // itself follows from the outlines.
  const QPointF scroll(horizontalScrollBar()->value(), verticalScrollBar()->value());
  painter.translate(-scroll);
  QAbstractTextDocumentLayout::PaintContext context;
  context.clip = QRectF(event->rect()).translated(scroll);
  context.palette = palette();
  context.palette.setColor(QPalette::Text, Qt::transparent);
  if (textCursor().hasSelection()) {
    QAbstractTextDocumentLayout::Selection selection;
    selection.cursor = textCursor();
    selection.format.setBackground(palette().brush(QPalette::Highlight));
    selection.format.setForeground(QColor(Qt::transparent));
    context.selections << selection;
  }
  document()->documentLayout()->draw(&painter, context);

  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillPath(DocumentInk(*document()), palette().brush(QPalette::Text));
}

void GameLineEdit::inputMethodEvent(QInputMethodEvent* event) {
  composing_ = !event->preeditString().isEmpty();
  QLineEdit::inputMethodEvent(event);
}

void GameLineEdit::paintEvent(QPaintEvent* event) {
  QLineEdit::paintEvent(event);
  if (composing_ || text().isEmpty() || echoMode() != Normal) return;
  QPainter painter(this);
  if (!DrawsTextAsOutlines(font(), PixelScale(painter))) return;
  // The box lays its text out as one line from x 0; its cursor, at
  // cursorRect().left() + 5, stands at the rounded x of its position.
  QTextLayout layout(text(), font(), this);
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  line.setLineWidth(1e5);
  layout.endLayout();
  const QRect cursor = cursorRect();
  const QPointF origin(cursor.left() + 5 - qRound(line.cursorToX(cursorPosition())), cursor.top());
  QPainterPath ink;
  for (const QGlyphRun& run : line.glyphRuns()) AddGlyphs(ink, run, origin);

  QStyleOptionFrame frame;
  initStyleOption(&frame);
  painter.setClipRect(
      style()->subElementRect(QStyle::SE_LineEditContents, &frame, this).marginsRemoved(textMargins()));
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillPath(ink, palette().brush(QPalette::Text));
}

}  // namespace veltrix
