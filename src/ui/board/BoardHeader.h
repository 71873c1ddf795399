#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>
#include <utility>

class QBoxLayout;
class QLabel;

namespace zelvane {

class AppState;
class ElidedLabel;
class Button;
class Spinner;
class TextField;

// The top of the board screen: the board's name and its sync state, the
// toolbar (the notification bell, a spinner while writes are saving,
// Refresh, Share Board, Open on Website) and the task search field.
//
// The screen that holds it may lie under a control of the window at its
// top-leading corner (the button that shows the sidebar again): it says so
// in its dynamic property "leadingInset" (pixels), and the title starts
// after that.
//
// Narrow windows: the toolbar's buttons show only their symbols, then the
// search field narrows, before anything would be squeezed or cut.
class BoardHeader : public QWidget {
    Q_OBJECT

public:
    // `bell`, when given, is the first item of the toolbar; the header takes it.
    BoardHeader(AppState& app, const QString& boardId, QWidget* bell, QWidget* parent = nullptr);

    // The board's name, the sync subtitle, whether writes are being saved and
    // whether the board has an invite link to share.
    void setState(const QString& title, const QString& subtitle, bool saving, bool canShare);
    // Puts `text` in the search field when it holds something else.
    void setSearch(const QString& text);
    // Puts the keyboard in the search field with its text selected, so that
    // typing replaces the search; not while an overlay lies over the board.
    void focusSearch();

signals:
    void refreshRequested();
    // Every edit of the search field, also one made through setSearch.
    void searchChanged(const QString& text);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fit();
    void followLeadingInset();
    int buttonWidth(const Button* button, const QString& title);

    AppState& m_app;
    QString m_boardId;
    // The toolbar's titled buttons and their titles.
    QList<std::pair<Button*, QString>> m_toolbarTitles;
    // What each button would measure with or without its title, by title
    // (empty: symbol only), as last measured at this font and style.
    QHash<std::pair<const Button*, QString>, int> m_buttonWidths;
    ElidedLabel* m_title;
    QLabel* m_subtitle;
    QBoxLayout* m_toolbar;
    Spinner* m_saving;
    Button* m_share;
    TextField* m_search;
};

} // namespace zelvane
