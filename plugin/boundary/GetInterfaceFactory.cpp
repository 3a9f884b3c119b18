// Placeholder until the factories exist; replaced by the boundary work.
extern "C" __attribute__((visibility("default"))) void* GetInterfaceFactory() { return nullptr; }
