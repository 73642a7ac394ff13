/*
 * Checks the window flags a QDialog ends up with for each FixedWindow kind in the table: its
 * window type, its fixed size and title, and which buttons it has.
 */
#include "controls/fixed_dialog.h"

#include "support/qt_test_group/qt_test_group.h"

#include <QDialog>
#include <QTest>

// Lets the test table store the enum as a column. The macro specialises a Qt template, so it
// stands outside the namespaces.
Q_DECLARE_METATYPE(velmora::controls::FixedWindow)

namespace velmora::test {

class FixedDialogTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void flags_data();
    void flags();
};

void FixedDialogTest::flags_data()
{
    QTest::addColumn<controls::FixedWindow>("kind");
    QTest::addColumn<bool>("tool");
    QTest::addColumn<bool>("closeButton");

    QTest::newRow("dialog") << controls::FixedWindow::Dialog << false << true;
    QTest::newRow("close button only") << controls::FixedWindow::CloseOnly << false << true;
    QTest::newRow("tool window") << controls::FixedWindow::ToolNoButtons << true << false;
}

void FixedDialogTest::flags()
{
    QFETCH(controls::FixedWindow, kind);
    QFETCH(bool, tool);
    QFETCH(bool, closeButton);

    // What a dialog made with them gets once Qt has completed the flags.
    const QDialog dialog(nullptr, fixedDialogFlags(kind));
    const Qt::WindowFlags flags = dialog.windowFlags();
    // The whole type is compared because Qt::Tool contains the bits of Qt::Dialog (0xb and 0x3),
    // so testFlag(Qt::Dialog) would accept a tool window too.
    QCOMPARE(flags & Qt::WindowType_Mask, tool ? Qt::Tool : Qt::Dialog);
    QVERIFY(flags.testFlag(Qt::MSWindowsFixedSizeDialogHint));
    QVERIFY(flags.testFlag(Qt::WindowTitleHint));
    QCOMPARE(flags.testFlag(Qt::WindowCloseButtonHint), closeButton);
    // One bit of the group is enough to fail.
    QVERIFY(!(flags & (Qt::WindowMinMaxButtonsHint | Qt::WindowContextHelpButtonHint)));
}

} // namespace velmora::test

VELMORA_QTEST_MAIN(velmora::test::FixedDialogTest)
#include "fixed_dialog_test.moc"
