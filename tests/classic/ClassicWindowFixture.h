#pragma once

// VantrelClassic's main window against the simulated laser, which answers with the 11-byte
// status report of the older controller.

#include "classic/ClassicEdition.h"
#include "tests/support/ModalProbe.h"
#include "tests/support/SimulatedLaserFixture.h"

#include <filesystem>
#include <functional>

namespace classic_testing
{

using namespace laser_testing;

class ClassicWindowTest : public SimulatedLaserTest
{
protected:
    ClassicWindowTest() { m_laser.setShortReports(true); }

    static CVantrelDlg::EditionState& edition(CVantrelDlg& dlg) { return *dlg.m_edition; }

    bool logFolderExists() const { return std::filesystem::exists(m_folder / "log"); }

    // Runs the command, which opens a modal dialog of class T, and acts in that dialog while
    // it is open; false when no such dialog opened.
    template <typename T>
    bool whileDialogOpen(const std::function<void()>& command,
                         const std::function<void(T&)>& inside)
    {
        main_window_testing::ModalProbe probe(
            [&]
            {
                T* dialog = main_window_testing::windowMadeAfter<T>(probe.handle());
                if (dialog == nullptr || !dialog->IsWindowVisible())
                    return false;
                inside(*dialog);
                dialog->EndDialog(IDCANCEL);
                return true;
            });
        command();
        probe.disarm();
        return probe.done();
    }
};

} // namespace classic_testing
