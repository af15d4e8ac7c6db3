#include "controller/CVantrelApp.h"
#include "res/VantrelResources.h"

// The one application object. It stands beside main because the linker leaves out an object
// file of a static library that nothing refers to, and with it a static object.
CVantrelApp theApp;

int main(int argc, char** argv)
{
    registerVantrelResources();
    return AfxWinMain(argc, argv);
}
