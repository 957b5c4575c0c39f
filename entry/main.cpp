// The program entry lives in entry/entry.cpp; this file only
// forwards to it so that the executable target has a source of its own.
int yeltwin_main(int argc, char** argv);

int main(int argc, char** argv) { return yeltwin_main(argc, argv); }
