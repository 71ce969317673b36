// Linked into the broken platform plugin, and left where the dynamic loader
// does not look.
int AbsentLibraryFunction() { return 0; }
