// Keeps the windows library non-empty before its first window exists.
namespace parvel {
void uiLibraryAnchor() {}
} // namespace parvel
