/*
 * Draws the small pictures of the driving aids in code: a black image, one symbol chosen by
 * number, bright green when the aid is on and dull olive when off. The symbols use fixed pixel
 * positions from 1 to 11 and do not scale with aidPictureSize.
 */
#include "game/ui/aid_pictures.h"

#include <QImage>
#include <QPainter>
#include <QPolygon>

namespace velmora::game::ui {

namespace {

const QColor onColour(0, 232, 0);
const QColor offColour(106, 108, 38);
const QColor background(0, 0, 0);

void drawSymbol(QPainter& p, int aid, const QColor& colour)
{
    p.setPen(colour);
    p.setBrush(Qt::NoBrush);
    switch (aid) {
    case 0: // a ring between two brackets
        p.drawPolyline(QPolygon({ QPoint(2, 2), QPoint(1, 3), QPoint(1, 8), QPoint(2, 9) }));
        p.drawPolyline(QPolygon({ QPoint(10, 2), QPoint(11, 3), QPoint(11, 8), QPoint(10, 9) }));
        p.drawEllipse(QRect(4, 3, 4, 5));
        break;
    case 1: // a gear-shift gate
        for (int x : { 2, 6, 10 })
            p.drawLine(x, 2, x, 9);
        p.drawLine(2, 6, 10, 6);
        break;
    case 2: // an upward arrow
        p.drawLine(6, 4, 6, 10);
        // The one symbol with a filled polygon; the others keep the empty brush set above.
        p.setBrush(colour);
        p.drawPolygon(QPolygon({ QPoint(6, 1), QPoint(10, 5), QPoint(2, 5) }));
        break;
    case 3: // a diamond
        p.drawPolygon(QPolygon({ QPoint(6, 1), QPoint(11, 6), QPoint(6, 11), QPoint(1, 6) }));
        break;
    case 4: // two dashes in a row
        // fillRect() ignores the pen, so the colour is passed. The dashes cover x 1 to 4 and 8 to
        // 11.
        p.fillRect(QRect(1, 5, 4, 2), colour);
        p.fillRect(QRect(8, 5, 4, 2), colour);
        break;
    case 5: // a rising curve
        p.drawPolyline(QPolygon(
            { QPoint(1, 10), QPoint(4, 9), QPoint(6, 8), QPoint(8, 6), QPoint(9, 4), QPoint(10, 2), QPoint(11, 1) }));
        break;
    case 6: // a dumbbell-shaped bar
        p.fillRect(QRect(1, 3, 2, 6), colour);
        p.fillRect(QRect(10, 3, 2, 6), colour);
        p.fillRect(QRect(3, 5, 7, 2), colour);
        break;
    default:
        break;
    }
}

} // namespace

// An unknown number gives a plain black picture, not an error.
QPixmap aidPicture(int aid, bool on)
{
    QImage image(aidPictureSize, QImage::Format_RGB32);
    // A new QImage holds undefined pixels until filled.
    image.fill(background);
    QPainter painter(&image);
    drawSymbol(painter, aid, on ? onColour : offColour);
    // Painting must be finished before the image is converted.
    painter.end();
    return QPixmap::fromImage(image);
}

} // namespace velmora::game::ui
