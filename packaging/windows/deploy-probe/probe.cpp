// The deploy test's executable: it imports the probe library and Windows' own DLLs only.
extern "C" __declspec(dllimport) int zz_probe_length(const char* text);

int main() {
    return zz_probe_length("probe") == 5 ? 0 : 1;
}
