#pragma once

// One namespace per folder: velmora::<subsystem> for a core, velmora::<subsystem>::ui for its
// windows. Each namespace sees the names of the layers its library links, and nothing above them,
// so a name from a higher layer fails to compile where the link graph would forbid it.

namespace velmora::harnix {
}
namespace velmora::corvex {
}

namespace velmora::season {
using namespace harnix;
}
namespace velmora::game {
using namespace harnix;
}
namespace velmora::track {
using namespace game;
using namespace season;
}
namespace velmora::setup {
using namespace game;
}
namespace velmora::laptime {
using namespace game;
using namespace season;
}
namespace velmora::workflow {
using namespace track;
using namespace setup;
}
namespace velmora::sample {
using namespace track;
using namespace setup;
using namespace corvex;
}

namespace velmora::controls {
using namespace harnix;
}
namespace velmora::season::ui {
using namespace controls;
using namespace track;
using namespace laptime;
}
namespace velmora::game::ui {
using namespace controls;
using namespace season;
}
namespace velmora::track::ui {
using namespace controls;
using namespace setup;
}
namespace velmora::setup::ui {
using namespace controls;
}
namespace velmora::laptime::ui {
using namespace controls;
}
namespace velmora::workflow::ui {
using namespace controls;
}
namespace velmora::app {
using namespace workflow;
using namespace laptime;
using namespace season::ui;
using namespace game::ui;
using namespace track::ui;
using namespace setup::ui;
using namespace laptime::ui;
using namespace workflow::ui;
using namespace sample;
}

// The command-line tool, the benchmarks and the tests.
namespace velmora::tool {
using namespace workflow;
using namespace laptime;
using namespace sample;
}
namespace velmora::bench {
using namespace workflow;
using namespace laptime;
using namespace laptime::ui;
using namespace sample;
}
namespace velmora::test {
using namespace app;
using namespace tool;
using namespace corvex;
}
