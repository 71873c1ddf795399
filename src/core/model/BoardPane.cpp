#include "core/model/BoardPane.h"

#include <array>

namespace zelvane {

namespace {

struct PaneInfo {
    BoardPane::Case value;
    const char16_t* rawValue;
    const char16_t* title;
    const char16_t* symbol;
};

constexpr std::array<PaneInfo, 9> PANES{{
    {BoardPane::workspace, u"workspace", u"Workspace", u"rectangle.split.3x1"},
    {BoardPane::openPR, u"openPR", u"Open Pull Request", u"arrow.triangle.pull"},
    {BoardPane::members, u"members", u"Members", u"person.2"},
    {BoardPane::boardSettings, u"boardSettings", u"Board Settings", u"gearshape"},
    {BoardPane::gitConnect, u"gitConnect", u"Git Connect", u"link"},
    {BoardPane::profile, u"profile", u"Profile", u"person.crop.circle"},
    {BoardPane::labels, u"labels", u"Labels", u"tag"},
    {BoardPane::security, u"security", u"Passkeys & Security", u"key"},
    {BoardPane::legal, u"legal", u"Legal & Privacy", u"doc.text"},
}};

constexpr bool inCaseOrder()
{
    for (size_t i = 0; i < PANES.size(); ++i) {
        if (size_t(PANES[i].value) != i)
            return false;
    }
    return true;
}
static_assert(inCaseOrder(), "the table is indexed by case");

const PaneInfo& info(BoardPane pane)
{
    return PANES[size_t(pane.value())];
}

} // namespace

QString BoardPane::rawValue() const
{
    return QString::fromUtf16(info(*this).rawValue);
}

QString BoardPane::title() const
{
    return QString::fromUtf16(info(*this).title);
}

QString BoardPane::symbol() const
{
    return QString::fromUtf16(info(*this).symbol);
}

std::optional<BoardPane> BoardPane::fromRawValue(QStringView rawValue)
{
    for (const PaneInfo& pane : PANES) {
        if (rawValue == QStringView(pane.rawValue))
            return BoardPane(pane.value);
    }
    return std::nullopt;
}

QList<BoardPane> BoardPane::allCases()
{
    QList<BoardPane> out;
    for (const PaneInfo& pane : PANES)
        out.append(pane.value);
    return out;
}

} // namespace zelvane
