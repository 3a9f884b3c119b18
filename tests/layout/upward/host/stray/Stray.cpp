// Fixture for the include-direction test: a folder of host/ without a row in
// the check's table.
