#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QLabel;

namespace zelvane {

class Button;
class Symbol;

// The guided tour: six short steps, one at a time, shown as a sheet over the
// main window. "Skip" (or Escape) on any step and "Done" (or Return) on the last
// store the seen flag and close the tour; nothing else writes it.
class GuidedTour : public QWidget {
    Q_OBJECT

public:
    // The settings key of the seen flag (a Boolean).
    static const QString seenKey;

    struct Step {
        QString symbol;
        QString title;
        QString text;
    };
    static const QList<Step>& steps();

    explicit GuidedTour(QWidget* parent = nullptr);

    int step() const { return m_step; }
    // "1 of 6" … "6 of 6".
    QString counterText() const;

    void forward(); // "Next", or "Done" on the last step
    void back();
    void skip();

signals:
    // The seen flag has been stored; the tour has asked to be closed.
    void finished();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void finish();
    void showStep();
    void announceStep();

    int m_step = 0;
    Symbol* m_symbol;
    QLabel* m_title;
    QLabel* m_text;
    QLabel* m_counter;
    Button* m_skip;
    Button* m_back;
    Button* m_forward;
};

} // namespace zelvane
