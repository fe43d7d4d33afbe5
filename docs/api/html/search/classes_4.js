var searchData=
[
  ['system_0',['System',['../classOrvane_1_1Motion_1_1System.html',1,'Orvane::Motion']]]
];
