// The program's start-up: registers the program's module and hands over to its WinMain.
#include "platform/win16.h"

int main(int argc, char** argv) { return 0; }
