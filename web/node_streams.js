// Part of build-web/acrewise.js, the program for node, run before its main: the
// standard streams as the native program finds them.
//
// Node starts with a closed descriptor 0, 1 or 2 replaced by /dev/null, opened for
// reading and writing, so that a closed input would read as empty and a closed output
// would take every write. Such a stream is closed again here, and reading or writing
// it fails with EBADF, as natively. Nothing tells it apart from a /dev/null that the
// caller opened for reading and writing (a shell's `<> /dev/null`, Python's
// subprocess.DEVNULL), which is taken for a closed stream too; one opened for reading
// or for writing alone is what it is. Where /proc does not tell, the streams are left
// as they are.
//
// The streams that are open are named by /dev/fd, so that fstat tells which file each
// is open on (the file system of the build has no name for them): --record refuses
// the file that the standard input reads or the standard output writes, through any
// link or path, and an answer file on the standard input is read in large blocks.
Module['onRuntimeInitialized'] = function () {
  var nodeFs = require('fs');
  var O_ACCMODE = 3;
  var O_RDWR = 2;
  function filledInByNode(fd) {
    try {
      if (nodeFs.readlinkSync('/proc/self/fd/' + fd) !== '/dev/null') return false;
      var info = nodeFs.readFileSync('/proc/self/fdinfo/' + fd, 'utf8');
      var flags = /^flags:\s*([0-7]+)$/m.exec(info);
      return flags !== null && (parseInt(flags[1], 8) & O_ACCMODE) === O_RDWR;
    } catch (e) {
      return false;
    }
  }
  for (var fd = 0; fd < 3; ++fd) {
    if (!FS.streams[fd]) continue;
    if (filledInByNode(fd)) {
      FS.streams[fd] = null;
    } else {
      FS.streams[fd].path = '/dev/fd/' + fd;
    }
  }
};
