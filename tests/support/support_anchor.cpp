// Keeps the support library buildable while it holds no fakes yet.
namespace support { int anchor = 0; }
