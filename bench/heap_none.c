/* Builds whose allocator is not glibc's own (the sanitizers') count nothing. */
#include "heap.h"

int QmHeapCounting(void) { return 0; }

QmHeapUse QmHeapNow(void) {
    QmHeapUse use = {0, 0, 0, 0};
    return use;
}

void QmHeapResetPeak(void) {}
