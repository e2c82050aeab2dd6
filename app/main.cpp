// From the process entry to the exit status.
#include "app/startup.h"

namespace quorrel {

int main() {
    RuntimeInit();
    RegisterClasses();
    StartApplication();
    return EndProgram();
}

// Every step after the loop belongs here, never in main after it: the
// process that exits inside the loop runs this alone.
int EndProgram() {
    ReleaseModuleGlobals();
    return RuntimeExit();
}

}  // namespace quorrel
