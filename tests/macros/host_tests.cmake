# The macro host, its events and the macro list.
