// Fails the N-th file call under one folder, for the fault-injection loop (LD_PRELOAD).
//
//   DRIFT_FAULT_DIR     the folder whose files count (an absolute path)
//   DRIFT_FAULT_AT      which call fails, counting from 1; 0 or unset only counts
//   DRIFT_FAULT_ERRNO   the error it fails with (ENOSPC, EIO, EACCES, EMFILE as numbers)
//   DRIFT_FAULT_REPORT  a file that gets "calls N" at exit and "failed OP PATH" when one failed
//   DRIFT_FAULT_TRACE   when set, the failed call's stack goes to the standard error
//
// Counted calls: open/openat (any flags), read/pread, write/pwrite, fsync/fdatasync, rename,
// ftruncate, on paths under the folder and on descriptors opened there.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <execinfo.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

#define MAX_FDS 4096

static char folder[4096];
static size_t folderLength;
static long failAt;
static int failErrno;
static const char* reportPath;
static atomic_long calls;
static atomic_bool dataFd[MAX_FDS];
static atomic_int ready;

static void Init(void) {
    if (atomic_load(&ready)) return;
    const char* dir = getenv("DRIFT_FAULT_DIR");
    if (dir) {
        snprintf(folder, sizeof folder, "%s", dir);
        folderLength = strlen(folder);
        while (folderLength > 1 && folder[folderLength - 1] == '/')
            folder[--folderLength] = 0;
    }
    const char* at = getenv("DRIFT_FAULT_AT");
    failAt = at ? atol(at) : 0;
    const char* err = getenv("DRIFT_FAULT_ERRNO");
    failErrno = err ? atoi(err) : EIO;
    reportPath = getenv("DRIFT_FAULT_REPORT");
    atomic_store(&ready, 1);
}

static int UnderFolder(const char* path) {
    Init();
    if (!path || folderLength == 0) return 0;
    return strncmp(path, folder, folderLength) == 0 &&
           (path[folderLength] == '/' || path[folderLength] == 0);
}

static int IsDataFd(int fd) {
    return fd >= 0 && fd < MAX_FDS && atomic_load(&dataFd[fd]);
}

static void Report(const char* line) {
    if (!reportPath) return;
    int fd = (int)syscall(SYS_openat, AT_FDCWD, reportPath,
                          O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return;
    (void)syscall(SYS_write, fd, line, strlen(line));
    (void)syscall(SYS_close, fd);
}

// Counts one call; true when this one is to fail.
static int Fails(const char* op, const char* path) {
    Init();
    const long n = atomic_fetch_add(&calls, 1) + 1;
    if (failAt <= 0 || n != failAt) return 0;
    char line[4400];
    snprintf(line, sizeof line, "failed %s %s\n", op, path ? path : "(descriptor)");
    Report(line);
    if (getenv("DRIFT_FAULT_TRACE")) { // where the failed call came from, for debugging
        void* frames[48];
        backtrace_symbols_fd(frames, backtrace(frames, 48), 2);
    }
    errno = failErrno;
    return 1;
}

__attribute__((destructor)) static void AtExit(void) {
    char line[64];
    snprintf(line, sizeof line, "calls %ld\n", atomic_load(&calls));
    Report(line);
}

// The next definition of a function; copied through memcpy as ISO C has no cast from an object
// pointer to a function pointer.
#define REAL(name, type)                                                                           \
    static type real_##name;                                                                       \
    if (!real_##name) {                                                                            \
        void* found = dlsym(RTLD_NEXT, #name);                                                     \
        memcpy(&real_##name, &found, sizeof found);                                                \
    }

static int Opened(int fd, const char* path) {
    if (fd >= 0 && fd < MAX_FDS) atomic_store(&dataFd[fd], UnderFolder(path));
    return fd;
}

#define OPEN_BODY(realcall)                                                                        \
    mode_t mode = 0;                                                                               \
    if (flags & (O_CREAT | O_TMPFILE)) {                                                           \
        va_list ap;                                                                                \
        va_start(ap, flags);                                                                       \
        mode = (mode_t)va_arg(ap, int);                                                            \
        va_end(ap);                                                                                \
    }                                                                                              \
    if (UnderFolder(path) && Fails("open", path)) return -1;                                       \
    return Opened(realcall, path);

typedef int (*open_t)(const char*, int, ...);
typedef int (*openat_t)(int, const char*, int, ...);

int open(const char* path, int flags, ...) {
    REAL(open, open_t);
    OPEN_BODY(real_open(path, flags, mode))
}
int open64(const char* path, int flags, ...) {
    REAL(open64, open_t);
    OPEN_BODY(real_open64(path, flags, mode))
}
int openat(int dirfd, const char* path, int flags, ...) {
    REAL(openat, openat_t);
    OPEN_BODY(real_openat(dirfd, path, flags, mode))
}
int openat64(int dirfd, const char* path, int flags, ...) {
    REAL(openat64, openat_t);
    OPEN_BODY(real_openat64(dirfd, path, flags, mode))
}

typedef int (*close_t)(int);
int close(int fd) {
    REAL(close, close_t);
    if (fd >= 0 && fd < MAX_FDS) atomic_store(&dataFd[fd], 0);
    return real_close(fd);
}

typedef ssize_t (*read_t)(int, void*, size_t);
typedef ssize_t (*write_t)(int, const void*, size_t);
typedef ssize_t (*pread_t)(int, void*, size_t, off_t);
typedef ssize_t (*pwrite_t)(int, const void*, size_t, off_t);

ssize_t read(int fd, void* buf, size_t n) {
    REAL(read, read_t);
    if (IsDataFd(fd) && Fails("read", NULL)) return -1;
    return real_read(fd, buf, n);
}
ssize_t write(int fd, const void* buf, size_t n) {
    REAL(write, write_t);
    if (IsDataFd(fd) && Fails("write", NULL)) return -1;
    return real_write(fd, buf, n);
}
ssize_t pread(int fd, void* buf, size_t n, off_t at) {
    REAL(pread, pread_t);
    if (IsDataFd(fd) && Fails("read", NULL)) return -1;
    return real_pread(fd, buf, n, at);
}
ssize_t pread64(int fd, void* buf, size_t n, off_t at) {
    REAL(pread64, pread_t);
    if (IsDataFd(fd) && Fails("read", NULL)) return -1;
    return real_pread64(fd, buf, n, at);
}
ssize_t pwrite(int fd, const void* buf, size_t n, off_t at) {
    REAL(pwrite, pwrite_t);
    if (IsDataFd(fd) && Fails("write", NULL)) return -1;
    return real_pwrite(fd, buf, n, at);
}
ssize_t pwrite64(int fd, const void* buf, size_t n, off_t at) {
    REAL(pwrite64, pwrite_t);
    if (IsDataFd(fd) && Fails("write", NULL)) return -1;
    return real_pwrite64(fd, buf, n, at);
}

typedef int (*fd_t)(int);
// A folder's descriptor is reported apart: a failed sync of a folder cannot tear or lose a file
// already in place, and SQLite ignores it by design (our own writer warns).
static const char* SyncKind(int fd) {
    struct stat st;
    return fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) ? "fsync-folder" : "fsync";
}

int fsync(int fd) {
    REAL(fsync, fd_t);
    if (IsDataFd(fd) && Fails(SyncKind(fd), NULL)) return -1;
    return real_fsync(fd);
}
int fdatasync(int fd) {
    REAL(fdatasync, fd_t);
    if (IsDataFd(fd) && Fails(SyncKind(fd), NULL)) return -1;
    return real_fdatasync(fd);
}

typedef int (*ftruncate_t)(int, off_t);
int ftruncate(int fd, off_t length) {
    REAL(ftruncate, ftruncate_t);
    if (IsDataFd(fd) && Fails("ftruncate", NULL)) return -1;
    return real_ftruncate(fd, length);
}
int ftruncate64(int fd, off_t length) {
    REAL(ftruncate64, ftruncate_t);
    if (IsDataFd(fd) && Fails("ftruncate", NULL)) return -1;
    return real_ftruncate64(fd, length);
}

typedef int (*rename_t)(const char*, const char*);
typedef int (*renameat_t)(int, const char*, int, const char*);
int rename(const char* from, const char* to) {
    REAL(rename, rename_t);
    if ((UnderFolder(from) || UnderFolder(to)) && Fails("rename", to)) return -1;
    return real_rename(from, to);
}
int renameat(int fromDir, const char* from, int toDir, const char* to) {
    REAL(renameat, renameat_t);
    if ((UnderFolder(from) || UnderFolder(to)) && Fails("rename", to)) return -1;
    return real_renameat(fromDir, from, toDir, to);
}
