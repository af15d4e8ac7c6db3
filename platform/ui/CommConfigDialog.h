#pragma once

#include "platform/serial/Comm.h"

#include <functional>
#include <string>

namespace platform
{

// The system's port-settings dialog for the port called name: shows the baud rate, data
// bits, parity and stop bits of config's line settings, modally and without an owner; on OK
// writes the chosen ones back into config. False when cancelled; config is then unchanged.
bool CommConfigDialogA(const char* name, COMMCONFIG* config);

// While set, answers the dialog instead of a person: gets the port's name and the settings
// as the dialog shows them, may change them, and confirms with true or cancels with false.
using CommConfigResponder = std::function<bool(const std::string& name, DCB& settings)>;
void setCommConfigResponderForTesting(CommConfigResponder responder);

} // namespace platform
