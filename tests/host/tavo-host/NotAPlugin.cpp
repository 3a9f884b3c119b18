// A shared library that loads fine but is no protocol plug-in: it lacks
// the GetInterfaceFactory export.
extern "C" int NotAPlugin() { return 0; }
