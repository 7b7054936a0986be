// Gives a source to the targets that exist only for their precompiled headers.
