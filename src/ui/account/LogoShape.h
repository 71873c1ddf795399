#pragma once

#include <QPainterPath>
#include <QRectF>
#include <QString>

namespace zelvane {

// A mark drawn from SVG path data in a 24 × 24 box (origin top-left, y down).
// Only move ("M", "m"), cubic curve ("C", "c") and close ("Z", "z") commands
// are read; other letters are skipped and their numbers continue the command
// in force. Coordinates after a move without a new letter draw lines.
class LogoShape {
public:
    explicit LogoShape(QString path) : m_path(std::move(path)) {}

    // The built-in marks.
    static const QString& github();
    static const QString& gitlab();

    // The path scaled by min(width, height) / 24 about the origin; the
    // rectangle's position is not added and the mark is not centred.
    QPainterPath path(const QRectF& rect) const;

    const QString& text() const { return m_path; }

private:
    QString m_path;
};

} // namespace zelvane
