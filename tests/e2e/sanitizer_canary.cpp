// Deliberate faults, one per argument, that the sanitizer build must report and stop on; the
// tests around it pass only if the report comes and the program fails, so a build that lost
// its sanitizers or recovers from a report is noticed.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char *argv[])
{
    if (argc != 2)
        return 2;
    // argc - 2 is 0 here, but the compiler cannot know it, so no fault is folded away.
    const int zero = argc - 2;
    if (std::strcmp(argv[1], "heap-overflow") == 0) {
        // Through memset, which only AddressSanitizer watches.
        char *p = new char[16];
        std::memset(p, 0, 17 + zero);
        std::printf("%d\n", p[0]);
        delete[] p;
    } else if (std::strcmp(argv[1], "use-after-free") == 0) {
        int *p = new int[4]();
        delete[] p;
        std::printf("%d\n", p[zero]);
    } else if (std::strcmp(argv[1], "signed-overflow") == 0) {
        int x = INT_MAX - zero;
        x += argc;
        std::printf("%d\n", x);
    } else if (std::strcmp(argv[1], "leak") == 0) {
        void *p = std::malloc(64 + zero);
        std::printf("%p\n", p);
        p = nullptr;
    } else {
        return 2;
    }
    return 0;
}
