// What the start-up benchmark compares velm with: a bare QMainWindow of the main window's size,
// started the same way, reporting its first paint as velm does. With --label it holds one text
// label, the least a window with text costs: the font configuration and the first font.
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>

#include <cstdio>

#include <unistd.h>

namespace {

class Window final : public QMainWindow {
protected:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::Paint && !m_told) {
            m_told = true;
            std::fputs("velm: window shown\n", stderr);
            std::fflush(stderr);
            ::_exit(0); // as velm ends when it traces its start
        }
        return QMainWindow::event(e);
    }

private:
    bool m_told = false;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    Window window;
    if (QCoreApplication::arguments().contains(QStringLiteral("--label")))
        window.setCentralWidget(new QLabel(QStringLiteral("Gp2 Track's")));
    window.resize(605, 452);
    window.show();
    return QApplication::exec();
}
