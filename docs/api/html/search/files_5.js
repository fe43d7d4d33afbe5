var searchData=
[
  ['system_2eh_0',['System.h',['../System_8h.html',1,'']]]
];
