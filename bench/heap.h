/* The heap use of the whole process, as the counting allocator sees it. */
#ifndef QUILLMARK_BENCH_HEAP_H
#define QUILLMARK_BENCH_HEAP_H

#ifdef __cplusplus
extern "C" {
#endif

typedef struct QmHeapUse {
    long long allocations; /* blocks allocated so far */
    long long bytes;       /* bytes requested so far */
    long long liveBytes;   /* bytes held now */
    long long peakBytes;   /* the most held since the last QmHeapResetPeak */
} QmHeapUse;

/* Zero where the counting allocator is not built in. */
int QmHeapCounting(void);
QmHeapUse QmHeapNow(void);
void QmHeapResetPeak(void);

#ifdef __cplusplus
}
#endif

#endif
