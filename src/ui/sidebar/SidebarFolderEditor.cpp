/*
 * Builds the sheet in which a folder is named and hands the text to the save callback. Each change
 * of the field runs updateSave, and both the Save button and the Return key lead to save(), which
 * calls back and then closes. Cancel goes through the overlay host's leave() and saving through
 * its dismiss(); if the host's call returns false, the widget is merely hidden.
 */
#include "ui/sidebar/SidebarFolderEditor.h"

#include "core/platform/Tr.h"
#include "ui/kit/AccessibleRole.h"
#include "ui/kit/Button.h"
#include "ui/kit/OverlayHost.h"
#include "ui/kit/Text.h"
#include "ui/kit/TextField.h"
#include "ui/kit/Theme.h"
#include "ui/kit/ThemedLabel.h"
#include "ui/sidebar/SidebarMetrics.h"

#include "core/text/TrimBlanks.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace zelvane {

SidebarFolderEditor::SidebarFolderEditor(const std::optional<QString>& editingFolderID, const QString& name,
                                         std::function<void(const QString&)> onSave, QWidget* parent)
    : QWidget(parent), m_editingFolderID(editingFolderID), m_onSave(std::move(onSave)), m_initialName(name)
{
    setObjectName(QStringLiteral("folderEditor"));
    setAccessibleRole(this, QAccessible::Dialog);
    setAccessibleName(title());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(SidebarMetrics::folderEditorLeft, SidebarMetrics::folderEditorTop,
                               SidebarMetrics::folderEditorRight, SidebarMetrics::folderEditorBottom);
    layout->setSpacing(SidebarMetrics::folderEditorSpacing);

    m_title = Text(title(), &Theme::ink)
                  .font(Theme::heading(SidebarMetrics::folderEditorTitleSize))
                  .heading()
                  .make(this);
    layout->addWidget(m_title);

    m_field = new TextField(Tr::tr("Folder name"), this);

    m_field->setObjectName(QStringLiteral("nameField"));
    m_field->setAccessibleName(Tr::tr("Folder name"));
    m_field->setText(name);
    layout->addWidget(m_field);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(SidebarMetrics::folderEditorButtonSpacing);
    buttons->addStretch(1);
    m_cancel = new Button(Tr::tr("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_save = new Button(Tr::tr("Save"), ControlEmphasis::primary, this);
    m_save->setObjectName(QStringLiteral("saveButton"));
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_save);
    layout->addLayout(buttons);

    connect(m_field, &QLineEdit::textChanged, this, &SidebarFolderEditor::updateSave);
    connect(m_field, &QLineEdit::returnPressed, this, [this] {
        // Return reaches this handler whether or not Save is enabled, so the button's state is
        // checked here.
        if (m_save->isEnabled())
            save();
    });
    connect(m_cancel, &QAbstractButton::clicked, this, [this] {
        if (!OverlayHost::leave(this))
            hide();
    });
    connect(m_save, &QAbstractButton::clicked, this, &SidebarFolderEditor::save);
    // The field was filled before textChanged was connected, so the button's first state has to be
    // set by hand; a new folder's empty name starts with Save disabled.
    updateSave();
    // Focus given to the editor as a whole lands in the name field, which showFolderEditor relies
    // on.
    setFocusProxy(m_field);
}

QString SidebarFolderEditor::title() const
{
    return m_editingFolderID ? Tr::tr("Rename Folder") : Tr::tr("New Folder");
}

QSize SidebarFolderEditor::sizeHint() const
{
    // The width is fixed, so a long name scrolls in the field instead of widening the sheet; the
    // height follows the layout.
    return {320, QWidget::sizeHint().height()};
}

void SidebarFolderEditor::updateSave()
{
    m_save->setEnabled(!trimBlanks(m_field->text(), LineBreaks::trim).isEmpty());
}

void SidebarFolderEditor::save()
{
    const QString text = m_field->text();
    // Trimming serves only this check: " Work " passes and is handed over with its spaces, while a
    // name of blanks alone stops here.
    if (trimBlanks(text, LineBreaks::trim).isEmpty())
        return;
    if (m_onSave)
        m_onSave(text);
    // Closing comes after the callback, because the sheet's closing handler looks for the folder
    // id that the callback stored.
    close();
}

// Within this class the name hides QWidget::close(), so save() ends up here and not in the base
// class.
void SidebarFolderEditor::close()
{
    if (!OverlayHost::dismiss(this))
        hide();
}

bool SidebarFolderEditor::holdsInput() const
{
    // Compares with the starting name instead of tracking edits, so changing "Work" to "Works" and
    // back counts as no input.
    return m_field->text() != m_initialName;
}

} // namespace zelvane
