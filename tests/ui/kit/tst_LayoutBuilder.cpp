/*
 * Holds layouts written with the builder against the same ones made with plain Qt calls. Each data
 * row carries two functions; the test runs each on a fresh window of its own, shows both windows
 * at the same size and compares the children's rectangles in order. The half made by hand is the
 * reference, so it also spells out what the builder sets unasked. A last test keeps the layout
 * that attachTo returns and adds to it.
 */
#include "TestMain.h"
#include "ui/kit/LayoutBuilder.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>

using namespace zelvane;

namespace tst_LayoutBuilder {

// The builder's, not the board's column record.
using layout::Column;

namespace {

// A window of five children laid out one way or the other; what a screen
// converted to the builder must keep is where each child lands.
struct Window {
    QWidget root;
    // Pointers in creation order, not owned here: root is the parent of each child and deletes it.
    std::vector<QWidget*> children;
    Window()
    {
        const char* const texts[] = {"Title", "A much longer line of text", "Save", "Cancel", "×"};
        for (const char* text : texts) {
            // Texts of more than four characters become labels, the others buttons: c[0], c[1] and
            // c[3] ("Cancel", six) are labels, c[2] and c[4] buttons. The decoded string is
            // measured, so "×" counts as one character, not as its two UTF-8 bytes.
            QWidget* child = QString::fromUtf8(text).size() > 4
                                 ? static_cast<QWidget*>(new QLabel(QString::fromUtf8(text), &root))
                                 : static_cast<QWidget*>(new QPushButton(QString::fromUtf8(text), &root));
            children.push_back(child);
        }
    }
    // Gives the rectangles in the order of children, whatever order the layout has them in. The
    // size is fixed so that two windows can be compared, and activate() has the layout place the
    // children before they are read. A layout must be set on root by then.
    QList<QRect> placed()
    {
        root.resize(420, 300);
        root.show();
        root.layout()->activate();
        QList<QRect> rects;
        for (QWidget* child : children)
            rects.append(child->geometry());
        return rects;
    }
};

using Build = std::function<void(Window&)>;

} // namespace

class TestLayoutBuilder : public QObject {
    Q_OBJECT
private slots:
    // Each layout written with the builder places every child exactly where
    // the same layout built by hand does, settings left unwritten included.
    void placesAsByHand_data()
    {
        QTest::addColumn<Build>("written");
        QTest::addColumn<Build>("byHand");
        using namespace layout;

        QTest::newRow("column, margins and spacing, a nested row") << Build([](Window& w) {
            auto& c = w.children;
            // Margins of 20 leave 380 of the 420 width; in the nested row the stretch takes what
            // c[2] and c[3] don't need and pushes them to the right.
            Column{Margins{20}, Spacing{14}, c[0], c[1], Row{Spacing{8}, Stretch{}, c[2], c[3]}}.attachTo(
                &w.root);
        }) << Build([](Window& w) {
            auto& c = w.children;
            auto* column = new QVBoxLayout(&w.root);
            column->setContentsMargins(20, 20, 20, 20);
            column->setSpacing(14);
            column->addWidget(c[0]);
            column->addWidget(c[1]);
            auto* row = new QHBoxLayout;
            row->setSpacing(8);
            row->addStretch(1);
            row->addWidget(c[2]);
            row->addWidget(c[3]);
            // The row was made without a parent; adding it hands it to the column.
            column->addLayout(row);
        });
        // The half by hand calls no setter, so the style's values apply. A builder that wrote
        // zeros for unwritten settings would move the children and fail here.
        QTest::newRow("Qt's own margins and spacing where none is written") << Build([](Window& w) {
            auto& c = w.children;
            Column{c[0], Row{c[1], c[2]}, c[3]}.attachTo(&w.root);
        }) << Build([](Window& w) {
            auto& c = w.children;
            auto* column = new QVBoxLayout(&w.root);
            column->addWidget(c[0]);
            auto* row = new QHBoxLayout;
            row->addWidget(c[1]);
            row->addWidget(c[2]);
            column->addLayout(row);
            column->addWidget(c[3]);
        });
        QTest::newRow("stretch factors, alignment, fixed space, a skipped null") << Build([](Window& w) {
            auto& c = w.children;
            // The null is cast so that it goes in as a widget pointer. It must leave no item
            // behind: the half by hand has nothing in its place.
            Row{noMargins,          Cell{c[0], 0, Qt::AlignTop},    Space{12},
                Cell{c[1], 2},      static_cast<QWidget*>(nullptr), Cell{c[2], 1},
                Align{Qt::AlignTop}}
                .attachTo(&w.root);
        }) << Build([](Window& w) {
            auto& c = w.children;
            auto* row = new QHBoxLayout(&w.root);
            row->setContentsMargins(0, 0, 0, 0);
            row->addWidget(c[0], 0, Qt::AlignTop);
            row->addSpacing(12);
            row->addWidget(c[1], 2);
            row->addWidget(c[2], 1);
            row->setAlignment(Qt::AlignTop);
        });
        QTest::newRow("items made in a loop, spliced in place") << Build([](Window& w) {
            std::vector<Item> rest(w.children.begin() + 1, w.children.end());
            // The vector holds c[1] to c[4] and adds four items to the column, not one group.
            // Margins{4, 8} means 4 left and right, 8 top and bottom.
            Column{Margins{4, 8}, w.children[0], rest, Stretch{}}.attachTo(&w.root);
        }) << Build([](Window& w) {
            auto* column = new QVBoxLayout(&w.root);
            column->setContentsMargins(4, 8, 4, 8);
            for (QWidget* child : w.children)
                column->addWidget(child);
            column->addStretch(1);
        });
        QTest::newRow("grid of two equal columns, an empty cell") << Build([](Window& w) {
            auto& c = w.children;
            // Cells fill row by row, item i at row i / 2, column i % 2. The Stretch is item 2 and
            // uses up cell (1, 0), so c[2] lands at (1, 1) and c[4], item 5, at (2, 1).
            Grid{2, GridSpacing{20, 16}, EqualColumns{}, {c[0], c[1], Stretch{}, c[2], c[3], c[4]}}.attachTo(
                &w.root);
        }) << Build([](Window& w) {
            auto& c = w.children;
            auto* grid = new QGridLayout(&w.root);
            grid->setHorizontalSpacing(20);
            grid->setVerticalSpacing(16);
            grid->addWidget(c[0], 0, 0);
            grid->addWidget(c[1], 0, 1);
            grid->addWidget(c[2], 1, 1);
            grid->addWidget(c[3], 2, 0);
            grid->addWidget(c[4], 2, 1);
            grid->setColumnStretch(0, 1);
            grid->setColumnStretch(1, 1);
        });
        QTest::newRow("form of label and field pairs, a lone last item") << Build([](Window& w) {
            auto& c = w.children;
            // Items pair up in order: c[2] is the label of c[0], c[3] that of c[1], and c[4], left
            // without a partner, spans the whole row.
            Form{Margins{6}, Spacing{10}, c[2], c[0], c[3], c[1], c[4]}.attachTo(&w.root);
        }) << Build([](Window& w) {
            auto& c = w.children;
            auto* form = new QFormLayout(&w.root);
            // Unset, growth policy and label alignment come from the platform's style; the
            // reference fixes both to match what Form gives.
            form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
            form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            form->setContentsMargins(6, 6, 6, 6);
            form->setSpacing(10);
            form->addRow(c[2], c[0]);
            form->addRow(c[3], c[1]);
            form->addRow(c[4]);
        });
        QTest::newRow("layers in one space, aligned ones over the filling one") << Build([](Window& w) {
            auto& c = w.children;
            // All five share grid cell (0, 0). Those without an alignment, c[1] and c[3], fill it;
            // the others keep their own size at their edge or centre. Only geometry is compared,
            // so the stacking order is not covered.
            Layers{noMargins,
                   c[1],
                   Cell{c[0], 0, Qt::AlignCenter},
                   Cell{c[2], 0, Qt::AlignTop | Qt::AlignRight},
                   c[3],
                   Cell{c[4], 0, Qt::AlignBottom}}
                .attachTo(&w.root);
        }) << Build([](Window& w) {
            auto& c = w.children;
            auto* grid = new QGridLayout(&w.root);
            grid->setContentsMargins(0, 0, 0, 0);
            grid->addWidget(c[1], 0, 0);
            grid->addWidget(c[0], 0, 0, Qt::AlignCenter);
            grid->addWidget(c[2], 0, 0, Qt::AlignTop | Qt::AlignRight);
            grid->addWidget(c[3], 0, 0);
            grid->addWidget(c[4], 0, 0, Qt::AlignBottom);
        });
    }
    void placesAsByHand()
    {
        QFETCH(Build, written);
        QFETCH(Build, byHand);
        // Two windows are needed because a widget takes only one layout and has one geometry.
        Window viaBuilder;
        written(viaBuilder);
        Window viaHand;
        byHand(viaHand);
        const QList<QRect> expected = viaHand.placed();
        QCOMPARE(viaBuilder.placed(), expected);
        // Every child is in the layout: none was left at the origin unsized.
        for (const QRect& rect : expected)
            QVERIFY(rect.isValid());
    }

    // A line kept after it is built takes more items later, after what was
    // written (as a screen adds rows when its data arrives).
    void keptLineTakesMore()
    {
        Window w;
        // The Column is a temporary, gone after this statement; what stays is the Qt layout, owned
        // by w.root, so it is not deleted here.
        QBoxLayout* column = layout::Column{layout::noMargins, w.children[0]}.attachTo(&w.root);
        column->addWidget(w.children[1]);
        // One item written and one added make 2, which also shows that the margins setting took no
        // place as an item.
        QCOMPARE(column->count(), 2);
        QCOMPARE(column->itemAt(0)->widget(), w.children[0]);
        QCOMPARE(w.root.layout(), column);
    }
};

} // namespace tst_LayoutBuilder

ZELVANE_TEST_MAIN(tst_LayoutBuilder::TestLayoutBuilder)
#include "tst_LayoutBuilder.moc"
