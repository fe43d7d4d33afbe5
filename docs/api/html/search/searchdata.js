var indexSectionsWithContent =
{
  0: "abcdegimnoprstvz",
  1: "aiprs",
  2: "aeiops",
  3: "agimprst",
  4: "acdprtz",
  5: "aes",
  6: "abcinsv"
};

var indexSectionNames =
{
  0: "all",
  1: "classes",
  2: "files",
  3: "functions",
  4: "variables",
  5: "enums",
  6: "enumvalues"
};

var indexSectionLabels =
{
  0: "All",
  1: "Classes",
  2: "Files",
  3: "Functions",
  4: "Variables",
  5: "Enumerations",
  6: "Enumerator"
};

