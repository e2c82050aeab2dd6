// The program's spine: start-up, the event loop and the release at exit.
#pragma once

#include "platform/framework.h"

namespace quorrel {
using namespace fw;

void RegisterClasses();
void StartApplication();
// Calls routine(argument); gives nil, or the framework exception it raised.
ObjectRef ExceptionHelperRoutine(void* routine, void* argument);
void InitApplication();
void PreCreateAppStep();
void CreateApp();
void AddAppMenuHandlers();
void FrameworkInitCallback();
void ReleaseModuleGlobals();
// The program's end after its event loop: the globals released, then the
// runtime's exit, whose result is the exit status. Run by main when the loop
// returns, and by the backend when the process exits inside the loop.
int EndProgram();

}  // namespace quorrel
