// fsync without a sleep: only the driver's frames may pause the module (they are all that
// ASYNCIFY instruments). The persistent folder is stored by FS.syncfs after each save instead.
mergeInto(LibraryManager.library, {
  fd_sync: function (fd) {
    var stream = SYSCALLS.getStreamFromFD(fd);
    if (stream.stream_ops && stream.stream_ops.fsync) return -stream.stream_ops.fsync(stream);
    return 0;
  },
});
