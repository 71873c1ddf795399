/*
 * Gives each pane its texts from two sources: title and symbol come from a table indexed by case,
 * raw values from the names Qt's meta-object system records for the enum. Renaming a case
 * therefore changes its raw value, and a string kept under the old name no longer finds a pane.
 */
#include "core/model/BoardPane.h"

#include <QMetaEnum>
#include <array>

namespace zelvane {

namespace {

struct PaneInfo {
    BoardPane::Case value;
    const char16_t* title;
    const char16_t* symbol;
};

// A new case needs a row at its own position and a larger array size; members is case 2, so its
// row is PANES[2].
constexpr std::array<PaneInfo, 9> PANES{{
    {BoardPane::workspace, u"Workspace", u"rectangle.split.3x1"},
    {BoardPane::openPR, u"Open Pull Request", u"arrow.triangle.pull"},
    {BoardPane::members, u"Members", u"person.2"},
    {BoardPane::boardSettings, u"Board Settings", u"gearshape"},
    {BoardPane::gitConnect, u"Git Connect", u"link"},
    {BoardPane::profile, u"Profile", u"person.crop.circle"},
    {BoardPane::labels, u"Labels", u"tag"},
    {BoardPane::security, u"Passkeys & Security", u"key"},
    {BoardPane::legal, u"Legal & Privacy", u"doc.text"},
}};

// Runs at compile time: swapping two rows stops the build instead of showing one pane's title for
// another.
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

// The case names, in declaration order.
QMetaEnum cases()
{
    return QMetaEnum::fromType<BoardPane::Case>();
}

} // namespace

QString BoardPane::rawValue() const
{
    return QString::fromLatin1(cases().valueToKey(m_case));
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
    // Compared key by key: the meta enum would also take a scoped name.
    const QMetaEnum meta = cases();
    for (int i = 0; i < meta.keyCount(); ++i) {
        // The text "members" finds case 2, while its title "Members" finds nothing.
        if (rawValue == QLatin1StringView(meta.key(i)))
            return BoardPane(Case(meta.value(i)));
    }
    return std::nullopt;
}

QList<BoardPane> BoardPane::allCases()
{
    const QMetaEnum meta = cases();
    QList<BoardPane> out;
    for (int i = 0; i < meta.keyCount(); ++i)
        out.append(Case(meta.value(i)));
    return out;
}

} // namespace zelvane
