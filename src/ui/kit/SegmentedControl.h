#pragma once

#include <QStringList>
#include <QWidget>

class QButtonGroup;

namespace zelvane {

// A row of mutually exclusive segments on one rounded track, the selected
// one raised. Each segment is a checkable button of its own, so keyboard
// focus and assistive tools reach every segment; the control's accessible
// name is its (hidden) title. Segment texts are plain text.
class SegmentedControl : public QWidget {
    Q_OBJECT

public:
    SegmentedControl(const QString& title, const QStringList& segments, QWidget* parent = nullptr);

    int currentIndex() const;
    // Selects a segment without announcing it.
    void setCurrentIndex(int index);

signals:
    // The user chose another segment.
    void activated(int index);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QButtonGroup* m_group;
};

} // namespace zelvane
