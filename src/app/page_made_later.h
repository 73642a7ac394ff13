#pragma once

#include "app/after_first_paint.h"

#include <QVBoxLayout>
#include <QWidget>

#include <functional>
#include <utility>
#include <vector>

namespace velmora::app {

// A page of tabMain made into its frame the first time the frame is shown or the page is asked
// for: most starts show neither. What needs the page waits for it with whenMade.
template <typename Page> class PageMadeLater {
public:
    using Make = std::function<Page*(QWidget& frame)>;

    PageMadeLater(QWidget& frame, Make make)
        : m_frame(frame)
        , m_make(std::move(make))
    {
        onFirstShow(frame, [this] { page(); });
    }

    Page& page()
    {
        if (m_page == nullptr) {
            m_page = m_make(m_frame);
            for (const auto& hookUp : std::exchange(m_hookUps, {}))
                hookUp(*m_page);
            auto* layout = new QVBoxLayout(&m_frame);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->addWidget(m_page);
            // Made while the frame is on screen: shown now, not after the next paint.
            if (m_frame.isVisible())
                m_page->show();
        }
        return *m_page;
    }
    Page* ifMade() const { return m_page; }
    // Runs `hookUp` on the page once it is made, at once when it is.
    void whenMade(std::function<void(Page&)> hookUp)
    {
        if (m_page != nullptr)
            hookUp(*m_page);
        else
            m_hookUps.push_back(std::move(hookUp));
    }

private:
    QWidget& m_frame;
    Make m_make;
    Page* m_page = nullptr;
    std::vector<std::function<void(Page&)>> m_hookUps;
};

} // namespace velmora::app
