// The application shell's library.
