/*
 * Builds the about box in its constructor and then keeps one line of it changing with a one-second
 * timer. The timer starts last, when the label it writes to exists. Each timeout goes to tick(),
 * which steps m_position through the shared list from credits() and puts that entry into the label
 * kept in m_credit. A mouse press ends the dialog on two paths: mousePressEvent() for the dialog's
 * own surface and eventFilter() for its labels.
 */
#include "app/about_dialog.h"

#include "controls/help_topic.h"

#include "controls/fixed_dialog.h"
#include "harnix/program_version.h"
#include "harnix/registry.h"
#include "harnix/runtime_error.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <zip.h>

namespace velmora::app {

namespace {

// The usage counter the start-up increments; a store that cannot be read counts as 0 here, the
// start-up has reported it already.
int usageCount(const harnix::Registry& registry)
{
    // The catch is there for a failed read. toInt() itself does not throw: a value that is no
    // number gives 0 too.
    try {
        return registry
            .GetValue(harnix::HKEY_CURRENT_USER, QStringLiteral("Software\\Quillon\\Gp2 Velmora\\Settings"),
                QStringLiteral("Nr"))
            .toInt();
    } catch (const harnix::RuntimeError&) {
        return 0;
    }
}

} // namespace

AboutDialog::AboutDialog(const harnix::Registry& registry, QWidget* parent)
    : QDialog(parent, controls::fixedDialogFlags())
    , m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("frmAbout"));
    controls::setHelpTopic(*this, controls::HelpTopic::About);
    setWindowTitle(QStringLiteral("About Gp2 Velmora"));

    // The array is needed only while the dialog is built; the labels live on as children of the
    // dialog, which deletes them. An index fixes a label's object name, such as lblAbout_4, not
    // its place on screen.
    QLabel* labels[8];
    for (int i = 0; i < 8; ++i) {
        labels[i] = new QLabel(this);
        labels[i]->setObjectName(QStringLiteral("lblAbout_%1").arg(i));
        labels[i]->installEventFilter(this);
    }
    labels[2]->setText(QStringLiteral("Gp2 Velmora"));
    QFont title = labels[2]->font();
    title.setPointSizeF(13.5);
    title.setBold(true);
    labels[2]->setFont(title);
    labels[0]->setText(QStringLiteral("Version 1.6.0"));
    labels[1]->setText(QStringLiteral(
        "Disclaimer: This Tool is provided \"as is\" without warranty of any kind, either expressed or implied. "
        "The author will not be held responsible for any losses incurred, either directly or indirectly by the use "
        "of this Tool."));
    // A wrapped label's height depends on its width, so the width is fixed to give the layout one
    // definite height.
    labels[1]->setWordWrap(true);
    labels[1]->setFixedWidth(340);
    labels[3]->setText(QStringLiteral("You have used this program ") + QString::number(usageCount(registry))
        + QStringLiteral(" times."));
    labels[5]->setText(QStringLiteral("Written by"));
    labels[6]->setText(QStringLiteral("The Gp2 Velmora developers"));
    labels[7]->setText(QStringLiteral("With help from"));
    labels[4]->setText(credits().at(0));
    for (int i : { 5, 6 }) {
        QFont bold = labels[i]->font();
        bold.setBold(true);
        labels[i]->setFont(bold);
    }
    for (int i : { 3, 4, 5, 6, 7 })
        labels[i]->setAlignment(Qt::AlignHCenter);
    m_credit = labels[4];

    // What a user may ask for beside the fixed lines: the licence and the libraries it runs on.
    auto* licence = new QLabel(QStringLiteral("Free software under the GNU General Public License, version 3 or later "
                                              "(%1).")
                                   .arg(harnix::programLicence()),
        this);
    licence->setObjectName(QStringLiteral("lblLicence"));
    licence->setWordWrap(true);
    licence->setFixedWidth(340);
    // Both calls ask the libraries loaded at run time, so the line can differ from the versions
    // the program was built against.
    auto* versions = new QLabel(QStringLiteral("Qt %1, libzip %2")
                                    .arg(QString::fromLatin1(qVersion()), QString::fromLatin1(zip_libzip_version())),
        this);
    versions->setObjectName(QStringLiteral("lblVersions"));
    for (QLabel* label : { licence, versions }) {
        label->setAlignment(Qt::AlignHCenter);
        label->installEventFilter(this);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->setObjectName(QStringLiteral("cmdClose"));
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("&Close"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);

    auto* layout = new QVBoxLayout(this);
    // The order on screen: the title (2) comes before the version (0), and the changing credit (4)
    // stands right under "With help from" (7).
    for (int i : { 2, 0, 1, 3, 5, 6, 7, 4 })
        layout->addWidget(labels[i]);
    layout->addWidget(licence);
    layout->addWidget(versions);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &AboutDialog::tick);
    m_timer->start();
}

// The list is built on the first call and the same object is returned from then on, so the
// reference stays valid between ticks. It must not become empty: the constructor reads entry 0 and
// tick() divides by the size.
const QStringList& AboutDialog::credits()
{
    static const QStringList list {
        QStringLiteral("Qt 6"),
        QStringLiteral("Qt Widgets"),
        QStringLiteral("Qt Test"),
        QStringLiteral("libzip"),
        QStringLiteral("zlib"),
        QStringLiteral("CMake"),
        QStringLiteral("Ninja"),
        QStringLiteral("GoogleTest"),
        QStringLiteral("Google Benchmark"),
        QStringLiteral("GCC"),
        QStringLiteral("Clang"),
        QStringLiteral("libFuzzer"),
        QStringLiteral("AddressSanitizer"),
        QStringLiteral("clang-format"),
        QStringLiteral("clang-tidy"),
        QStringLiteral("pkgconf"),
        QStringLiteral("Xvfb"),
        QStringLiteral("xdotool"),
        QStringLiteral("ImageMagick"),
        QStringLiteral("shared-mime-info"),
        QStringLiteral("desktop-file-utils"),
        QStringLiteral("Debian"),
        QStringLiteral("The public GP2 file-format notes"),
        QStringLiteral("Gp2 Velmora"),
    };
    return list;
}

void AboutDialog::tick()
{
    // With 24 entries position 22 goes to 23, the last one, and 23 goes to (23 + 1) % 24 = 0, the
    // first.
    m_position = (m_position + 1) % static_cast<int>(credits().size());
    m_credit->setText(credits().at(m_position));
}

void AboutDialog::mousePressEvent(QMouseEvent* event)
{
    QDialog::mousePressEvent(event);
    close();
}

bool AboutDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true ends the press here: the label does not handle it and it does not go on to
    // mousePressEvent(), which would close the dialog again. Other events take the normal path.
    if (event->type() == QEvent::MouseButtonPress && qobject_cast<QLabel*>(watched)) {
        close();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace velmora::app
